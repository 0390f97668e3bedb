% The Octave package end to end: scripts/dist.sh writes the tarball (or
% NOISE_PACKAGE_TARBALL names the one that the test command made); pkg
% installs it into a temporary prefix with temporary package lists (the
% user's own Octave set-up is never touched), compiling the modules with
% mkoctfile as oct-files; after `pkg load noise` every function is the
% installed oct-file, with no MEX form beside it, shows its help, has its
% demos and gives the same bits as the module of the project's build; the
% examples are installed on the path beside them; `pkg uninstall`
% removes it all. Exits with status 1 at the first failed check, 0 when all
% pass.
1;

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

function b = bits(v)
  b = typecast(double(v(:)), 'uint64');
end

% Calls by name, so that each call finds whatever module the path holds now.
function b = spread_bits(spread, name)
  b = {};
  for n = find(strcmp(spread(:, 1), name))'
    outputs = cell(1, spread{n, 2});
    [outputs{:}] = feval(name, spread{n, 3}{:});
    b = [b cellfun(@bits, outputs, 'UniformOutput', false)];
  end
end

root = fileparts(fileparts(fileparts(fileparts(mfilename('fullpath')))));
work = tempname();
mkdir(work);
confirm_recursive_rmdir(false);

% function, its inputs at a known sample, the bits of the first element of
% its first output (hex text, which every Octave version reads exactly)
known = {
  'cellnoise', {5, 0, 0, 0},          '3FE4BC8BCFD5389E'
  'gradnoise', {3.14, 42, 7},         '3FC18697DC92CF35'
  'simplex',   {12.25, -7.5, 3.125},  '3FE6781880000000'   % single 3F33C0C4
};
% calls over many samples: function, number of outputs, inputs
t = (1:2000)';
p = mod(t * [0.6180339887498949 0.7548776662466927 0.5698402909980532], 1) * 200 - 100;
spread = {
  'cellnoise', 5, {5, p(:, 1), p(:, 2), p(:, 3)}
  'cellnoise', 2, {3, p(:, 1), p(:, 2)}
  'gradnoise', 1, {p(:, 1), p(:, 2), p(:, 3)}
  'gradnoise', 1, {p(:, 1)}
  'simplex',   1, {p(:, 1), p(:, 2), p(:, 3)}
  'simplex',   1, {p(:, 1), p(:, 2)}
};

status = 0;
try
  % Every module is part of the package: one that is not built fails.
  for name = known(:, 1)'
    check(exist(name{1}) == 3, [name{1} ' is not built']);
  end
  built = known;
  build_folder = fileparts(which(built{1, 1}));

  % What the project's build gives.
  reference = cell(rows(built), 1);
  for n = 1:rows(built)
    reference{n} = spread_bits(spread, built{n, 1});
  end

  tarball = getenv('NOISE_PACKAGE_TARBALL');
  if isempty(tarball)
    [rc, out] = system(sprintf('bash "%s" --octave "%s"', ...
                               fullfile(root, 'scripts', 'dist.sh'), work));
    check(rc == 0, ['dist.sh failed: ' out]);
    tarball = strtrim(out);
  end
  check(exist(tarball, 'file') == 2, ['no tarball at ' tarball]);

  % Nothing outside the work folder: prefixes and both package lists.
  pkg('prefix', fullfile(work, 'share'), fullfile(work, 'lib'));
  pkg('local_list', fullfile(work, 'octave_packages_local'));
  pkg('global_list', fullfile(work, 'octave_packages_global'));
  pkg('install', '-local', tarball);
  installed = pkg('list');
  check(numel(installed) == 1 && strcmp(installed{1}.name, 'noise'), ...
        'pkg list does not show exactly the noise package');
  install_folder = installed{1}.dir;
  check(strncmp(install_folder, work, numel(work)), ['installed outside the prefix: ' install_folder]);

  % Only the installed modules from here on.
  rmpath(build_folder);
  clear(built{:, 1});
  for n = 1:rows(built)
    check(isempty(which(built{n, 1})), [built{n, 1} ' is still on the path before pkg load']);
  end
  pkg('load', 'noise');

  for n = 1:rows(built)
    [name, inputs, expected] = built{n, :};
    module = which(name);
    check(strncmp(module, install_folder, numel(install_folder)) && ...
          ~isempty(regexp(module, '\.oct$', 'once')), ...
          sprintf('%s resolves to %s, not the installed oct-file', name, module));
    check(exist(fullfile(fileparts(module), [name '.m']), 'file') == 2, ...
          sprintf('%s.m is not installed beside the module', name));
    check(~exist(fullfile(fileparts(module), [name '.mex']), 'file'), ...
          sprintf('%s.mex is installed beside the oct-file', name));
    value = feval(name, inputs{:});
    check(strcmpi(num2hex(value(1)), expected), sprintf('%s: known value differs', name));
    check(isequal(spread_bits(spread, name), reference{n}), ...
          sprintf('%s: the installed module differs from the build by bits', name));
    shown = evalc(sprintf('help %s', name));
    check(~isempty(strfind(shown, [upper(name) '  '])), sprintf('help %s after pkg load', name));
    [~, demos] = test(name, 'grabdemo');
    check(numel(demos) > 1, sprintf('demo %s finds no demo after pkg load', name));
    printf('test_package: %s installed, same bits as the build\n', name);
  end
  % The package's own functions, its help page and the examples come with it.
  examples = regexprep({dir(fullfile(root, 'examples', '*.m')).name}, '\.m$', '');
  for name = [{'noise_fractal_sum', 'noise_tile', 'noise'}, examples]
    check(strncmp(which(name{1}), install_folder, numel(install_folder)), ...
          sprintf('%s is not installed with the package', name{1}));
  end
  % The examples that write pictures run from the package alone.
  for name = {'voronoi_example', 'fractal_example', 'dimensions_example'}
    folder = fullfile(work, name{1});
    mkdir(folder);
    evalc('files = cellstr(feval(name{1}, folder));');
    check(all(cellfun(@(f) exist(f, 'file') == 2, files)), ...
          sprintf('%s from the package wrote no pictures', name{1}));
  end
  printf('test_package: the examples run from the package\n');

  pkg('unload', 'noise');
  pkg('uninstall', '-local', 'noise');
  check(isempty(pkg('list')), 'pkg list is not empty after uninstall');
  check(~exist(install_folder, 'dir'), 'the package folder is left after uninstall');
catch err
  fprintf(2, 'test_package FAILED: %s\n', err.message);
  status = 1;
end
rmdir(work, 's');
if status == 0
  printf('test_package: all checks passed\n');
end
exit(status);
