% Tests of build_noise, the build script that users run inside Octave: it
% compiles every source that sources.txt lists for each module with Octave's
% own mex into a fresh folder, keeps the user's compiler flags but puts the
% list's flags after them (the AVX2 and AVX-512 ones on their own sources
% alone), copies each module's help beside it, builds into a folder of its
% own when given none, leaves CXXFLAGS as it found it, refuses a list that
% names a missing file, and the module it makes gives the known bits.
%
% Run as a script in its own octave-cli process from a scratch folder (the
% build folder); it stops at the first failure with exit code 1.
1;

function fail(varargin)
  fprintf(2, 'FAIL: %s\n', sprintf(varargin{:}));
  exit(1);
end

function check_bits(what, actual, expected)
  if ~isequal(size(actual), size(expected)) || ...
     ~isequal(typecast(actual(:), 'uint64'), typecast(expected(:), 'uint64'))
    fail('%s: got %s, expected %s', what, mat2str(actual(:)', 17), mat2str(expected(:)', 17));
  end
end

% The compiler commands that `mex -v` echoed (mkoctfile runs them together
% on one line: each ends with its object file), at least one per source.
function lines = compile_lines(log, sources)
  lines = regexp(log, '\S+\s-c\s.*?\s-o\s\S+?\.o(?=\S|\s|$)', 'match');
  for k = 1:numel(sources)
    if ~any(cellfun(@(line) ~isempty(strfind(line, [sources{k} ' '])), lines))
      fail('no compiler command for %s in the build log:\n%s', sources{k}, log);
    end
  end
end

% The last position of a flag as a whole word in a command line, 0 if none.
function at = last_flag(line, flag)
  at = regexp([' ' line ' '], ['\s' regexptranslate('escape', flag) '(?=\s)']);
  if isempty(at)
    at = 0;
  else
    at = at(end);
  end
end

% Every compile ends with the list's flags for every source, after any
% contrary flag the user gave, must choose the Octave host, has the AVX2
% flags (with -mno-fma after the user's -march=native) exactly when the
% source is an avx2 one, and the AVX-512 flags exactly when it is an avx512
% one.
function check_compile_flags(what, lines, root, list)
  for k = 1:numel(lines)
    line = lines{k};
    for contrary = {{'-ffp-contract=off', '-ffp-contract=fast'}, {'-fno-fast-math', '-ffast-math'}}
      [ours, theirs] = contrary{1}{:};
      if last_flag(line, ours) == 0 || last_flag(line, theirs) > last_flag(line, ours)
        fail('%s: %s does not have the last word in: %s', what, ours, line);
      end
    end
    for flag = {'-std=c++17', '-DNOISE_HOST_OCTAVE', ['-I' root]}
      if last_flag(line, flag{1}) == 0
        fail('%s: %s missing from: %s', what, flag{1}, line);
      end
    end
    listed = cellfun(@(file) ~isempty(strfind(line, [file ' '])), list(:, 2));
    is_avx2_source = strcmp(list{find(listed, 1), 3}, 'avx2');
    if is_avx2_source ~= (last_flag(line, '-mavx2') > 0)
      fail('%s: -mavx2 on the wrong sources: %s', what, line);
    end
    if is_avx2_source && (last_flag(line, '-mno-fma') < last_flag(line, '-mavx2') || ...
                          last_flag(line, '-mno-fma') < last_flag(line, '-march=native'))
      fail('%s: an AVX2 source is compiled without -mno-fma last: %s', what, line);
    end
    is_avx512_source = strcmp(list{find(listed, 1), 3}, 'avx512');
    if is_avx512_source ~= (last_flag(line, '-mavx512f') > 0)
      fail('%s: -mavx512f on the wrong sources: %s', what, line);
    end
  end
end

% Module, file and variant of every source of a sources.txt: a source
% line's, of the plain variant, and one per variant of a vector line.
function list = read_list(path)
  text = fileread(path);
  tokens = regexp(text, '^source\s+(\S+)\s+(\S+)', 'tokens', 'lineanchors');
  list = cellfun(@(t) [t, {'plain'}], tokens, 'UniformOutput', false);
  for line = regexp(text, '^vector\s+[^\r\n]+', 'match', 'lineanchors')
    words = strsplit(strtrim(line{1}));
    for v = 4:numel(words)
      list{end + 1} = {words{2}, strrep(words{3}, '<variant>', words{v}), words{v}}; %#ok<AGROW>
    end
  end
  list = vertcat(list{:});
end

% The help beside a module is the module's help file, and help finds it.
function check_help_beside(outdir, root, name)
  beside = fullfile(outdir, [name '.m']);
  if ~exist(beside, 'file') || ~strcmp(fileread(beside), fileread(fullfile(root, 'inst', [name '.m'])))
    fail('%s.m beside the module is missing or not inst/%s.m', name, name);
  end
  text = evalc(sprintf('help %s', name));
  if isempty(strfind(text, upper(name)))
    fail('help %s does not print the module''s help:\n%s', name, text);
  end
end

root = canonicalize_file_name(fullfile(fileparts(mfilename('fullpath')), '..', '..', '..'));
if ~exist(fullfile(root, 'build_noise.m'), 'file')
  fail('build_noise.m not found in %s', root);
end
addpath(root);
list = read_list(fullfile(root, 'sources.txt'));
modules = unique(list(:, 1))';
cellnoise_sources = list(strcmp(list(:, 1), 'cellnoise'), 2)';

outdir = fullfile(pwd, 'test_build_noise_out');
confirm_recursive_rmdir(false);
if exist(outdir, 'dir')
  rmdir(outdir, 's');
end

%% Every module, with flags of the user's that would contract multiply-adds
%% and allow fast-math where the processor has them
user_flags = '-O2 -march=native -ffp-contract=fast -ffast-math';
setenv('CXXFLAGS', user_flags);
log = evalc('built = build_noise(outdir, ''-v'');');
if ~iscellstr(built) || ~isequal(sort(built), sort(modules))
  fail('built %s, not every module of sources.txt; log:\n%s', strjoin(built, ', '), log);
end
for name = modules
  if ~exist(fullfile(outdir, [name{1} '.mex']), 'file')
    fail('%s is reported built but %s.mex is not in the output folder', name{1}, name{1});
  end
end
check_compile_flags('with the user''s CXXFLAGS', compile_lines(log, list(:, 2)), root, list);
if ~strcmp(getenv('CXXFLAGS'), user_flags)
  fail('CXXFLAGS is "%s" after the build, was "%s"', getenv('CXXFLAGS'), user_flags);
end

%% The freshly built module is the one called, and gives the known bits
addpath(outdir);
for name = modules
  called = which(name{1});
  if ~strcmp(called, fullfile(outdir, [name{1} '.mex']))
    fail('%s is called from %s, not from the build''s folder %s', name{1}, called, outdir);
  end
  check_help_beside(outdir, root, name{1});
end
[d, ids, dx, dy, dz] = cellnoise(5, 0, 0, 0);
check_bits('distances at (0,0,0)', d(:)', [0.6480158862339243 1.1834939895428926 ...
           1.4138638387560707 1.5479147412868821 1.559864131492893]);
check_bits('ids at (0,0,0)', ids(:)', [779667506 2226598506 3711896046 372865459 3072618700]);
check_bits('nearest offset at (0,0,0)', [dx(1) dy(1) dz(1)], ...
           [-0.17263397601792504 -0.11249499500282487 -0.6143834106118875]);
check_bits('distances at (1,2,3)', reshape(cellnoise(3, 1, 2, 3), 1, []), ...
           [0.7778352193768354 0.930867933118603 1.2614097356353837]);
message = '';
try
  cellnoise(1, 0, [1 2]);
catch err
  message = err.message;
end
expected = 'Input 3 must be the same size as input 2.';
if numel(message) < numel(expected) || ~strcmp(message(end - numel(expected) + 1:end), expected)
  fail('error "%s", expected "%s"', message, expected);
end

%% One module by name, with CXXFLAGS unset: Octave's defaults plus ours,
%% into a folder that holds an oct-file of the module, which would hide it
unsetenv('CXXFLAGS');
named_dir = fullfile(outdir, 'named');
mkdir(named_dir);
fclose(fopen(fullfile(named_dir, 'cellnoise.oct'), 'w'));
log = evalc('built = build_noise(named_dir, {''cellnoise''}, ''-v'');');
if ~isequal(built, {'cellnoise'}) || ~exist(fullfile(named_dir, 'cellnoise.mex'), 'file')
  fail('build_noise(dir, {''cellnoise''}) did not build just cellnoise; log:\n%s', log);
end
if exist(fullfile(named_dir, 'cellnoise.oct'), 'file')
  fail('build_noise left cellnoise.oct beside the new cellnoise.mex');
end
check_compile_flags('with CXXFLAGS unset', compile_lines(log, cellnoise_sources), root, list);
% An empty CXXFLAGS is not the same as none: mkoctfile would drop its defaults.
[still_set, ~] = system('printenv CXXFLAGS');
if still_set == 0
  fail('CXXFLAGS is set to "%s" after the build, was unset', getenv('CXXFLAGS'));
end

%% A module name it does not know is refused before anything is built
message = '';
try
  build_noise(fullfile(outdir, 'unknown'), {'cellnoise', 'nosuch'});
catch err
  message = err.message;
end
if isempty(strfind(message, 'unknown module "nosuch"'))
  fail('an unknown module name gave "%s"', message);
end
if exist(fullfile(outdir, 'unknown'), 'dir')
  fail('an unknown module name still made the output folder');
end

%% With no folder given: a folder of its own beside the script, one line
%% that names it and its addpath, and no list unless one is asked for
project = fullfile(outdir, 'project');
mkdir(project);
copyfile(fullfile(root, 'build_noise.m'), project);
copyfile(fullfile(root, 'sources.txt'), project);
for folder = {'inst', 'cellnoise', 'gradient', 'host', 'simd'}
  copyfile(fullfile(root, folder{1}), fullfile(project, folder{1}));
end
addpath(project);
printed = evalc('build_noise('''', ''cellnoise'')');   % no semicolon: an output would show
rmpath(project);
default_dir = fullfile(project, 'build', 'mex', mexext());
expected = sprintf('build_noise: built cellnoise into %s; use addpath(''%s'')\n', ...
                   default_dir, default_dir);
if ~strcmp(printed, expected)
  fail('with no folder given it printed\n%s\ninstead of\n%s', printed, expected);
end
for file = {'cellnoise.mex', 'cellnoise.m', 'noise_fractal_sum.m'}
  if ~exist(fullfile(default_dir, file{1}), 'file')
    fail('%s is missing from the default folder %s', file{1}, default_dir);
  end
end

%% A list that names a missing file stops the build, naming the file
broken = fullfile(outdir, 'broken');
mkdir(broken);
copyfile(fullfile(root, 'build_noise.m'), broken);
for folder = {'inst', 'cellnoise', 'gradient'}
  copyfile(fullfile(root, folder{1}), fullfile(broken, folder{1}));
end
text = fileread(fullfile(root, 'sources.txt'));
text = regexprep(text, '^(source\s+gradnoise\s+)\S+', '$1gradient/vanished.cpp', 'once', 'lineanchors');
fid = fopen(fullfile(broken, 'sources.txt'), 'w');
fputs(fid, text);
fclose(fid);
addpath(broken);
message = '';
try
  build_noise(fullfile(broken, 'out'), {'cellnoise'});
catch err
  message = err.message;
end
rmpath(broken);
if isempty(strfind(message, 'sources.txt names gradient/vanished.cpp (module gradnoise), which is missing'))
  fail('a missing listed source gave "%s"', message);
end
if exist(fullfile(broken, 'out'), 'dir')
  fail('a missing listed source still made the output folder');
end

rmpath(outdir);
rmdir(outdir, 's');
printf('test_build_noise: all checks passed\n');
exit(0);
