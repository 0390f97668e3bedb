% Runs every demo of each module and of the package's other functions
% (Octave's `demo`, one demo at a time, as `demo name n`) and checks that
% each draws a picture; every module has one at least. The drawing
% functions the demos call are stood in for by functions that record what
% they are given, so that the demos run without a display or a graphics
% toolkit. Exits with status 1 when a module has no demo or a demo fails,
% 0 when all pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

% A folder of stand-ins for the drawing functions: imagesc records its
% picture, the others do nothing.
function folder = drawing_stand_ins(work)
  folder = fullfile(work, 'drawing');
  mkdir(folder);
  for name = {'figure', 'axis', 'colormap', 'title'}
    fid = fopen(fullfile(folder, [name{1} '.m']), 'w');
    fprintf(fid, 'function varargout = %s(varargin)\n  varargout = cell(1, nargout);\nend\n', ...
            name{1});
    fclose(fid);
  end
  fid = fopen(fullfile(folder, 'imagesc.m'), 'w');
  fprintf(fid, 'function imagesc(C)\n  global demo_pictures\n  demo_pictures{end + 1} = C;\nend\n');
  fclose(fid);
end

work = tempname();
mkdir(work);
confirm_recursive_rmdir(false);
global demo_pictures
status = 0;
try
  warning('off', 'Octave:shadowed-function');
  addpath(drawing_stand_ins(work));
  modules = {'cellnoise', 'gradnoise', 'simplex'};
  for name = [modules, {'noise_fractal_sum', 'noise_tile'}]
    name = name{1};
    module = any(strcmp(name, modules));
    check(exist(name) == 2 + module, [name ' is not on the path']);
    [~, idx] = test(name, 'grabdemo');
    count = max(numel(idx) - 1, 0);
    check(count >= 1 || ~module, sprintf('%s has no demo', name));
    for n = 1:count
      demo_pictures = {};
      shown = evalc(sprintf('demo %s %d', name, n));
      check(isempty(strfind(shown, 'failed')), sprintf('demo %s %d failed:\n%s', name, n, shown));
      check(numel(demo_pictures) == 1, sprintf('demo %s %d drew %d pictures, not 1', name, n, ...
                                               numel(demo_pictures)));
      picture = demo_pictures{1};
      check(isreal(picture) && all(size(picture) >= 64) && all(isfinite(picture(:))), ...
            sprintf('demo %s %d drew no finite picture of 64 x 64 or more', name, n));
      check(numel(unique(picture(:))) >= 64, sprintf('demo %s %d drew a nearly flat picture', ...
                                                      name, n));
    end
    printf('test_demos: %s: %d demos draw their pictures\n', name, count);
  end
catch err
  fprintf(2, 'test_demos FAILED: %s\n', err.message);
  status = 1;
end
rmdir(work, 's');
exit(status);
