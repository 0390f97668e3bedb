% Pictures of the noise modules over a 512 x 512 grid, written as PNG files.
%
%   octave-cli --path <folder of the modules> scripts/demo.m [OUTDIR]
%
% or, inside MATLAB or Octave with the modules on the path (run changes to
% the script's folder while it runs, so give outdir as a full path):
%
%   outdir = fullfile(pwd, 'pictures'); run('scripts/demo.m')
%
% OUTDIR defaults to the current folder. Each picture is a grey-scale image
% of one noise quantity, stretched to the full grey range. A module that is
% not on the path is left out with a note.

if ~exist('outdir', 'var')
  outdir = pwd;
  if exist('OCTAVE_VERSION', 'builtin')
    % Run as "octave-cli scripts/demo.m OUTDIR", argv holds just OUTDIR;
    % otherwise it holds Octave's own options.
    args = argv();
    if numel(args) == 1 && args{1}(1) ~= '-'
      outdir = args{1};
    end
  end
end
if ~exist(outdir, 'dir')
  mkdir(outdir);
end

[X, Y] = meshgrid(linspace(0, 16, 512));
% 8-bit grey levels, the darkest value 0 and the brightest 255.
stretch = @(v) uint8(255 * (v - min(v(:))) / (max(v(:)) - min(v(:))));

% Each row: file name, module it needs, and how to make the picture.
pictures = {
  'cellnoise_f1',          'cellnoise', @() stretch(cellnoise(1, X, Y))
  'cellnoise_f2_minus_f1', 'cellnoise', @() stretch(diff(cellnoise(2, X, Y), 1, 3))
  'simplex',               'simplex',   @() stretch(simplex(X, Y))
  'gradnoise',             'gradnoise', @() stretch(gradnoise(X, Y))
};
for p = 1:size(pictures, 1)
  [name, module, make] = pictures{p, :};
  if exist(module, 'file') ~= 3
    fprintf('demo: skipped %s (%s is not on the path)\n', name, module);
    continue;
  end
  file = fullfile(outdir, [name '.png']);
  imwrite(make(), file);
  fprintf('demo: wrote %s\n', file);
end
